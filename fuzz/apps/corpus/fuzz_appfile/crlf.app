OB Windows Application File Version 4.0
File:  DEMO
Folder:  FOLDER1
Screen:  2
