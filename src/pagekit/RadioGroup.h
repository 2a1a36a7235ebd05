#pragma once
// A captioned group of radio buttons read by item index, as the report pages' option
// lists are: items can be recaptioned and disabled, and a click reports its index.
// The buttons are named after the group: "<group>_<index>".
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zx {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &objectName, const QString &caption, const QStringList &items,
        QWidget *parent = nullptr);

    int itemIndex() const; // -1 when none is checked
    void setItemIndex(int index); // no signal
    int count() const;
    QRadioButton *item(int index) const;
    void setItemText(int index, const QString &text);
    void setItemEnabled(int index, bool enabled);

signals:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
};

} // namespace zx
