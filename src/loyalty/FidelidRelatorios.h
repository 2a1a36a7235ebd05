#pragma once
// The loyalty tab's page "&Relatórios": a customer's authorizations of a competence,
// the summarised statement of a competence, today's sales and the competence's sales,
// each for one kind of loyalty authorization (cash, credit, bonus redemption).
#include "pagekit/PageHost.h"

#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zx {

class RadioGroup;

class FidelidRelatorios : public QObject {
    Q_OBJECT
public:
    explicit FidelidRelatorios(PageHost &host, QObject *parent = nullptr);

    QWidget *widget() const { return m_tab; }
    QLineEdit *edtCPFRelFid() const { return m_cpf; }
    QString ultimoResultado() const { return m_resultado; }
    // Whether the merchant sells on credit ("Vendas à Crédito" can be chosen).
    std::function<bool()> credito;

    // The suffix the establishment's name takes during a report of that type (1 to 3).
    static QString sufixo(int tipoAutorizacao);

public slots:
    void TabSheetShow();
    void rgOpcFidClick();
    void btnImpFidClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PageHost &m_host;
    QWidget *m_tab = nullptr;
    RadioGroup *m_tipo = nullptr;
    QLineEdit *m_compet = nullptr;
    RadioGroup *m_opcao = nullptr;
    QLabel *m_lblCpf = nullptr;
    QLineEdit *m_cpf = nullptr;
    QPushButton *m_btnImp = nullptr;
    QString m_resultado;
};

} // namespace zx
