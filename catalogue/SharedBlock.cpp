#include "catalogue/SharedBlock.h"

#include <cstring>

QByteArray TailSharingBlock(QByteArray& whole, qsizetype length) {
    Q_ASSERT(length >= 0 && length <= whole.size());
    QByteArray::DataPointer tail = whole.data_ptr(); // one more reference
    tail.ptr += tail.size - length;
    tail.size = length;
    return QByteArray(std::move(tail));
}

void TextsInOneBlock(QStringView first, QStringView second, QString& firstOut, QString& secondOut) {
    QString block(first.size() + 1 + second.size(), Qt::Uninitialized);
    QChar* p = block.data();
    std::memcpy(p, first.data(), size_t(first.size()) * sizeof(QChar));
    p[first.size()] = QChar(0);
    std::memcpy(p + first.size() + 1, second.data(), size_t(second.size()) * sizeof(QChar));
    QString::DataPointer head = block.data_ptr();
    head.size = first.size();
    QString::DataPointer tail = block.data_ptr();
    tail.ptr += first.size() + 1;
    tail.size = second.size();
    firstOut = QString(std::move(head));
    secondOut = QString(std::move(tail));
}
