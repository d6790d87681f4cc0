#include "app/TddNodeData.h"

namespace {

void ensureSeparator(QByteArray& p) {
    if (!p.endsWith('/'))
        p += '/';
}

} // namespace

QByteArray TddNodeData::folderPath() const {
    // A placeholder has no folder: never let it become "/".
    if (ndDatName.isEmpty())
        return {};
    QByteArray p = ndAllPath;
    ensureSeparator(p);
    p += ndDatName;
    ensureSeparator(p);
    return p;
}
