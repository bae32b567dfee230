# Writes a file set of one folder, FOLDER1, and one screen with python3-dbf, for the end-to-end runs:
# the objects, screens, folders and definitions tables with the fields and widths the program writes.
# Usage: /usr/bin/python3 e2e_fileset.py <folder> <NAME> [objects as a JSON list of field:value rows];
# scripts that need other tables import write() and the tables' fields from it.
import json
import os
import sys

import dbf


# The reader names its tables .dbf; each is written so, then given the file set's extension.
def write(folder, name, extension, spec, rows):
    scratch = os.path.join(folder, name + "_" + extension)
    t = dbf.Table(scratch, spec, dbf_type="db3")
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    t.close()
    os.rename(scratch + ".dbf", os.path.join(folder, name + "." + extension))


OBJECTS = ("dbVer400 C(1); dbObjName C(20); dbObjType N(4,0); dbObjNum N(8,0); dbX1 N(4,0); dbY1 N(4,0); "
           "dbX2 N(4,0); dbY2 N(4,0); dbObjAttr N(1,0); dbObjFGC N(8,0); dbObjBGC N(8,0); dbOwnFID N(8,0); "
           "dbOwnScrn N(3,0); dbOptions C(32); dbLevel N(1,0); dbFileName C(48); dbLinkButt C(20); "
           "dbLinkDel N(8,0); dbButtImg C(48); dbModAct N(1,0); dbClickOK N(1,0); dbShowName N(1,0); "
           "dbWinName C(20); dbFldName C(20); dbFntName C(30); dbFntSize N(3,0); dbBevelWid N(2,0); "
           "dbShadowDe N(2,0); dbFntStyle N(1,0); dbDrawFade N(3,0); dbDrawDel N(8,0); dbDrawSpee N(8,0); "
           "dbEraseFad N(3,0); dbEraseDel N(8,0); dbEraseSpe N(8,0); dbCommon1C C(50); dbCommon2C C(20); "
           "dbCommon3C C(20); dbCommon4C C(20); dbCommon5C C(20); dbCommon6C C(50); dbCommon1N N(8,0); "
           "dbCommon2N N(8,0); dbCommon3N N(8,0); dbCommon4N N(8,0); dbBevelSha N(3,0)")
SCREENS = ("dbVer400 C(1); dbOwnFID N(8,0); dbOwnScrn N(3,0); dbIconID N(8,0); dbFlag N(1,0); dbRegen N(1,0); "
           "dbBackGrnd C(32)")
FOLDERS = "dbVer400 C(1); dbOwnFID N(8,0); dbGotoFID C(15)"
DEFINITIONS = "dbVer400 C(1); dbType C(5); dbName C(20); dbFilter C(254); " + "; ".join(
    ["dbHddr%d C(70)" % i for i in range(1, 6)] + ["dbFtr%d C(70)" % i for i in range(1, 4)]) + \
    "; dbTpMargin N(2,0); dbBtMargin N(2,0); dbLtMargin N(2,0); dbRtMargin N(2,0); dbLines N(3,0); dbSpaces N(3,0)"


if __name__ == "__main__":
    folder, name = sys.argv[1], sys.argv[2]
    objects = json.loads(sys.argv[3]) if len(sys.argv) > 3 else []
    write(folder, name, "STU", OBJECTS, [{k.lower(): v for k, v in row.items()} for row in objects])
    write(folder, name, "SCR", SCREENS, [{"dbownfid": 1, "dbownscrn": 1, "dbbackgrnd": "COLOR 32768"}])
    write(folder, name, "DBF", FOLDERS, [{"dbownfid": 1, "dbgotofid": "FOLDER1"}])
    write(folder, name, "DEF", DEFINITIONS, [])
