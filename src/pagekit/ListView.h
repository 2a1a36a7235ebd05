#pragma once
// The named table a list page shows its rows in: read-only, whole rows selected, the
// grid's captions (or the page's own) as column titles.
#include "service/protocol/GridModel.h"

#include <QStringList>

class QTableView;
class QWidget;

namespace zx {

class ListView {
public:
    // A new view named objectName showing the grid (which it does not own).
    static QTableView *create(
        const QString &objectName, protocol::GridModel *grid, QWidget *parent = nullptr);
    // Gives the columns the page's titles (the grid keeps its cells by position).
    static void setTitles(protocol::GridModel &grid, const QStringList &titles);
};

} // namespace zx
