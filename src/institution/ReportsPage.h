#pragma once
// The employer's report page "&Relatórios" (TabSheet4) in the employees' page control:
// the synthetic closing (report or payroll deduction file), the analytic closing of
// the institution or of one CPF, the purchases after the card's closing, the active
// cards, an employee's summarised debt and, at loyalty institutions, the authorizations
// of a period. The options that belong to the invoicing documents and the food card go
// through documentHook, which says plainly that the document is not available until a
// page plugs in.
#include "pagekit/PageHost.h"

#include <QObject>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zx {

class RadioGroup;

class ReportsPage : public QObject {
    Q_OBJECT
public:
    explicit ReportsPage(PageHost &host, QObject *parent = nullptr);
    ~ReportsPage() override;

    QWidget *widget() const { return m_page; }
    QString ultimoResultado() const { return m_resultado; }

    // The documents of other pages: the option's index, the competence and the CPF's
    // digits; true when the hook handled the option. Until one is set (or when it does
    // not handle the option), the option says the document is not available yet.
    std::function<bool(int option, const QString &competence, const QString &cpf)> documentHook;

    // Default competence from today: days 1 to 25 the previous month, later this one.
    static QString defaultCompetence(const QDate &today);

public slots:
    void TabSheet4Show();
    void rgOpcFuncClick();
    void btnImpFuncClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void documento(int option, const QString &competence, const QString &cpf = {});
    // Option 1 at loyalty institutions: the authorizations of a period of at most 45 days.
    QString autorizacoesPorPeriodo();
    QString tipo() const;

    PageHost &m_host;
    QWidget *m_page = nullptr;
    QLineEdit *m_compet = nullptr;
    RadioGroup *m_opcao = nullptr;
    QGroupBox *m_gbArq = nullptr;
    QRadioButton *m_rel = nullptr;
    QRadioButton *m_txt = nullptr;
    QLineEdit *m_cartao = nullptr;
    QCheckBox *m_parcFut = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLabel *m_lblCpf = nullptr;
    QPushButton *m_imprimir = nullptr;
    QString m_resultado;
};

} // namespace zx
