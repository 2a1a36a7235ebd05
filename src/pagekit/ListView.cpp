/*
 * Builds the read-only, single-row-selecting table view a list page shows, and merges a page's
 * column titles into a grid's captions by position.
 */
#include "pagekit/ListView.h"

#include <QHeaderView>
#include <QTableView>

namespace zx {

QTableView *ListView::create(const QString &objectName, protocol::GridModel *grid, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(grid);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

void ListView::setTitles(protocol::GridModel &grid, const QStringList &titles)
{
    QStringList captions = grid.captions();
    // Each title replaces the caption at its position, and titles past the grid's captions are
    // appended. Captions past the titles keep their text: captions A,B,C with titles X,Y give
    // X,Y,C.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (i < captions.size())
            captions[i] = titles.at(i);
        else
            captions.append(titles.at(i));
    }
    grid.setCaptions(captions);
}

} // namespace zx
