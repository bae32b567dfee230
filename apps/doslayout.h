// The DOS layout of a file set: the four tables field by field (DBF tables without index, field names
// of eleven characters kept as their first ten), their table records with the handles the conversion
// writes, creating and opening them for writing, and the DOS setup file SETUP.OB.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/xbase/kit.h"

// The objects table <f>.STU of the DOS layout, 45 fields; db_Ver300 marks the layout.
extern const std::array<FieldDef, 45> kDosObjectsFields;
// The screens table <f>.SCR.
extern const std::array<FieldDef, 8> kDosScreensFields;
// The fixed fields of the folders table <f>.DBF; the P<n> and F<n> columns follow.
extern const std::array<FieldDef, 7> kDosFoldersFixedFields;
// The fixed fields of the definitions table <f>.DEF; the F<n> columns follow.
extern const std::array<FieldDef, 17> kDosDefinitionsFixedFields;

// Handles of the DOS tables' fields, by the names of the layout.
struct DosObjectsTable {
    Data4 table = 0;
    Field4 db_ObjName = 0, db_ObjLen = 0, db_ObjNum = 0, db_ObjType = 0, db_FntName = 0, db_ObjAttr = 0, db_ObjFGC1 = 0,
           db_ObjFGC2 = 0, db_ObjBGC = 0, db_OwnDB = 0, db_OwnFID = 0, db_OwnPage = 0, db_GotoDB = 0, db_GotoFID = 0,
           db_GotoPG = 0, db_X1 = 0, db_Y1 = 0, db_X2 = 0, db_Y2 = 0, db_Text = 0, db_RespDB = 0, db_Ques = 0,
           db_QuesFld = 0, db_Answ = 0, db_AnswFld = 0, db_QuesAct = 0, db_ModAct = 0, db_DataTyp = 0, db_AutoPly = 0,
           db_InitDev = 0, db_WinSize = 0, db_DevCtrl = 0, db_TimeOut = 0, db_LinkBut = 0, db_LinkDel = 0, db_Level = 0,
           db_DrawDel = 0, db_EraseDe = 0, db_ButtImg = 0, db_ShowNam = 0;
};
struct DosScreensTable {
    Data4 table = 0;
    Field4 db_OwnDB = 0, db_OwnFID = 0, db_OwnPage = 0, db_IconID = 0, db_Flag = 0, db_Regen = 0, db_Backgrn = 0;
};
struct DosFoldersTable {
    Data4 table = 0;
    Field4 db_OwnFID = 0, db_GotoFID = 0;
};
struct DosDefinitionsTable {
    Data4 table = 0;
    Field4 Type = 0, Name = 0, Hddr[5]{}, Ftr[3]{}, Top_Margin = 0, Bot_Margin = 0, Lt_Margin = 0, Rt_Margin = 0,
           Lines = 0, Spaces = 0;
};
extern DosObjectsTable gDOSSTU;
extern DosScreensTable gDOSSCR;
extern DosFoldersTable gDOSDBF;
extern DosDefinitionsTable gDOSDEF;

// The column lists of the folders and definitions tables from an open Windows objects table: one P<n>
// (C 48) per image field (folders only), then one F<n> per data field (C of its width), each group in
// record order, leaving out objects marked for deletion.
std::vector<FieldDef> DosFoldersFieldDefs(Data4 windowsObjects);
std::vector<FieldDef> DosDefinitionsFieldDefs(Data4 windowsObjects);

// Create the table (path without extension + the table's extension) with its layout and close it again.
// The folders and definitions variants take the Windows objects table their columns come from.
bool CreateDosObjectsTable(const std::string& path);
bool CreateDosScreensTable(const std::string& path);
bool CreateDosFoldersTable(const std::string& path, Data4 windowsObjects);
bool CreateDosDefinitionsTable(const std::string& path, Data4 windowsObjects);
// Create, open, lock the whole file, set the alias (gDOSSTU, gDOSSCR, gDOSDBF, gDOSDEF) and take the
// handles. A table in use: "<X> File Already in Use"; a failed lock: "Error in Locking <X> File" (caption
// "Downfold Conversion"); false, and no table stays open.
bool OpenDosObjectsTable(const std::string& path);
bool OpenDosScreensTable(const std::string& path);
bool OpenDosFoldersTable(const std::string& path, Data4 windowsObjects);
bool OpenDosDefinitionsTable(const std::string& path, Data4 windowsObjects);

// SETUP.OB in the destination's directory: the template gProgramDir\DOSRT\SETUP.OB followed by
// OB_DESKCOLOR, OB_SHOW_IMG_OUTLINE and OB_FRAMEWIDTH, from <source>.FIN (its defaults when there is none)
// and ob.ini. The first file of a conversion run writes it, over the template a run-time copy brought;
// later files of the same run leave it. False (with its message) when ob.ini or the template is missing
// or the file cannot be written.
bool WriteDosSetupFile(const std::string& source, const std::string& destination);
// A new conversion run: the next WriteDosSetupFile writes SETUP.OB again.
void BeginDosSetupRun();
// The three lines appended to the template, CR LF each.
std::string DosSetupLines(const std::string& deskColor, const std::string& showImageOutline, long frameWidth);
