#pragma once
// The fast reading of a record list: replies are nearly always the plain shape the
// server writes (declaration, root, rows of simple fields, the five predefined
// entities), and a general XML reader spends most of its time on what that shape never
// has. The scanner reads only that shape and declines anything else, so that the
// general reader, with its errors and its rules, decides every other document.
#include "service/protocol/TRegist.h"

#include <QStringView>
#include <optional>

namespace zx::protocol {

// Appends the rows of `text` to `rows` and gives the number of fields of the first row,
// exactly as the general reader would; nothing (and `rows` as it was) when the text
// leaves the plain shape, whether or not it is valid XML.
std::optional<int> scanRecordList(QStringView text, TblTemp &rows);

} // namespace zx::protocol
