/*
 * Builds a row's paths from its directory and name; a folder's ndAllPath() is the directory alone.
 */
#include "app/TddNodeData.h"

#include "app/FolderPath.h"

QByteArray TddNodeData::ndAllPath() const {
    if (ndItemTyp == TVerzeichnis || ndDatName.isEmpty())
        return ndDirPath;
    return WithSeparator(ndDirPath) + ndDatName;
}

QByteArray TddNodeData::folderPath() const {
    return FolderPathOf(ndDirPath, ndDatName);
}
