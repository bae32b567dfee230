OB Windows Application File Version 4.0
File:  
Folder:  
Screen:  
