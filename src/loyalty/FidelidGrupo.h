#pragma once
// The loyalty tab's page "&Demonstrativo do Grupo": the referral network of a card as a
// tree, fetched a level at a time from the server as nodes are opened (RedeIndicacao
// holds the rules).
#include "pagekit/PageHost.h"

#include <QObject>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zx {

class FidelidGrupo : public QObject {
    Q_OBJECT
public:
    explicit FidelidGrupo(PageHost &host, QObject *parent = nullptr);

    QWidget *widget() const { return m_tab; }
    QLineEdit *edtNumCartFid() const { return m_edtCartao; }
    QTreeWidget *arvore() const { return m_arvore; }

    // The tree's level of a node: the root is 0.
    static int nivel(const QTreeWidgetItem *item);

public slots:
    void BtnListRedeClick();
    void ListArvoreClick(QTreeWidgetItem *item);
    void ListArvoreEnter();

private:
    // Fetches and adds the children of a node, or of the root when item is null.
    void expande(QTreeWidgetItem *item);
    void poeIcone(QTreeWidgetItem *item) const;

    PageHost &m_host;
    QWidget *m_tab = nullptr;
    QLineEdit *m_edtCartao = nullptr;
    QPushButton *m_btnListar = nullptr;
    QTreeWidget *m_arvore = nullptr;
};

} // namespace zx
