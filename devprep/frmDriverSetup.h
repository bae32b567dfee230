// The video mode test frmDriverSetup: the test picture drawn once at 16 and once at 15 bits per pixel;
// the author clicks the one that looks right, which sets gTestDepth.
#pragma once

#include <QDialog>
#include <array>

namespace forms {
class Canvas;
}

class frmDriverSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmDriverSetup(QWidget* parent = nullptr);
    std::array<forms::Canvas*, 2> Picture1{};  // 0: "65K Colors" (16 bits), 1: "32K Colors" (15 bits)

    // Draws the test picture into both boxes, once per opening of the test.
    void DrawTestPictures();
    bool drawn() const { return drawn_; }
    void Picture1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool drawn_ = false;
};

// Shows the test modally (it draws afresh each time).
void ShowVideoModeTest(QWidget* parent);
