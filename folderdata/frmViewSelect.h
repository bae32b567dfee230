// The definition list frmViewSelect: the definitions of one kind (gDefinitionType), chosen with OK, or
// added, modified, renamed and deleted; the choice goes out through gDefinitionRec and gCancelled.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class frmViewSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmViewSelect(QWidget* parent = nullptr);
    QListWidget* lstSelect = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdAdd = nullptr, *cmdModify = nullptr,
                *cmdDelete = nullptr, *cmdRename = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdRename_Click();
    // "Search Criteria", "Sort Order", "Report" or "Table Spec".
    std::string caption() const { return caption_; }

protected:
    void reject() override;

private:
    bool selected(std::int32_t& recno, std::string& name);
    // The name prompt with the "Already Exists" loop; false when cancelled.
    bool askNewName();
    std::string caption_;
    std::vector<std::int32_t> records_;
};

// The caption of the definition list for a kind.
std::string ViewSelectCaption(const std::string& kind);
// Shows frmViewSelect modally.
void ShowViewSelect();
