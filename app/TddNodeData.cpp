#include "app/TddNodeData.h"

#include "app/FolderPath.h"

QByteArray TddNodeData::folderPath() const {
    return FolderPathOf(ndAllPath, ndDatName);
}
