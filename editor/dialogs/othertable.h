// Another authoring file's permanent table, opened for reading by a dialog and closed with the guard:
// a table that is missing, is no table or is held elsewhere simply gives no table, and leaves no
// error code of the database library behind for a later check to report.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/xbase/kit.h"

class OtherTable {
public:
    // The table at a path (DOS or host form, extension included).
    explicit OtherTable(const std::string& path);
    // <file dir><file><extension> of a plain base name in the open file's directory.
    OtherTable(const std::string& file, const char* extension);
    ~OtherTable();
    OtherTable(const OtherTable&) = delete;
    OtherTable& operator=(const OtherTable&) = delete;

    // The named fields, or false when there is no table or it lacks one of them.
    bool fields(std::initializer_list<std::pair<const char*, Field4*>> wanted) const;
    Data4 table() const { return table_; }

private:
    void open(const std::string& path);
    Data4 table_ = 0;
};
