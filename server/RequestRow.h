#pragma once
// The first row of an operation's record-list request, its fields read by name and
// trimmed; `ok` is false when the text is not a record list with a row.
#include "service/protocol/RecordList.h"

#include <QString>

namespace zx::server {

struct RequestRow {
    protocol::TRegist row;
    bool ok = false;

    QString operator[](const char *name) const;
    static RequestRow parse(const QString &text);
};

} // namespace zx::server
