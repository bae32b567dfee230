OB Windows Application File Version 3.0
File:  X
