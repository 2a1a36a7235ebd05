/*
 * Builds one radio button per item inside the group box and registers each in a button group, with
 * its item index as its id. Every index-based call then finds its button through that id.
 */
#include "pagekit/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zx {

RadioGroup::RadioGroup(
    const QString &objectName, const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto *lay = new QVBoxLayout(this);
    lay->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(objectName + u'_' + QString::number(i));
        // The id equals the position, so checkedId, button(index) and idClicked all speak in item
        // indexes.
        m_group->addButton(b, i);
        lay->addWidget(b);
    }
    // idClicked fires on user clicks only, so checking a button through setItemIndex emits
    // nothing.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button, whether negative or past the last item, is ignored.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

QRadioButton *RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void RadioGroup::setItemText(int index, const QString &text)
{
    if (QRadioButton *b = item(index))
        b->setText(text);
}

void RadioGroup::setItemEnabled(int index, bool enabled)
{
    if (QRadioButton *b = item(index))
        b->setEnabled(enabled);
}

} // namespace zx
