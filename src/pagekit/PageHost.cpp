/*
 * Writes to the frame's status line and reply memo, doing nothing when the frame gives no such
 * widget.
 */
#include "pagekit/PageHost.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace zx {

void PageHost::setStatus(const QString &text)
{
    if (QLabel *l = lblStatus())
        l->setText(text);
}

void PageHost::addMemoLine(const QString &line)
{
    if (QPlainTextEdit *m = memRetorno())
        m->appendPlainText(line);
}

} // namespace zx
