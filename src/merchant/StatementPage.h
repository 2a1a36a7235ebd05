#pragma once
// The merchant's print page "Im&pressões" (TabRelatorio): reprint of the last receipt,
// the sales lists of a closing, of a day and of a period, and the summary statement of
// a closing. Competences after 04/2018 belong to the web statements application: the
// page only offers to open it. The reports themselves are StatementPrinter.
#include "pagekit/PageHost.h"

#include <QObject>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zx {

class RadioGroup;

class StatementPage : public QObject {
    Q_OBJECT
public:
    explicit StatementPage(PageHost &host, QObject *parent = nullptr);
    // Ctrl+A / Ctrl+R anywhere in the window: joined once by the window, before the page
    // is built; `pagina` gives the page (building it when needed).
    static void registraTeclas(PageHost &host, std::function<StatementPage *()> pagina);

    QWidget *widget() const { return m_page; }
    // The last file a report gave (data file or spreadsheet), empty when none.
    QString ultimoResultado() const { return m_resultado; }
    // The service-invoice print, for the station's CNPJ and the competence typed; until
    // one is set the option says the invoice is not available yet.
    std::function<void(const QString &competence)> notaFiscalHook;

public slots:
    void RGOpcaoClick();
    void edtCompetChange();
    void rgQuinzenClick();
    void btnImpRelatClick();

    // Ctrl+A / Ctrl+R: the summary statement with the receipt block (and the advance),
    // for the competence, fortnight and holders chosen here, whatever the competence.
    void extratoComRecibo(bool antecipa);

private:
    void datasIniciais();
    QString situacao() const;
    QString escopo() const;
    int quinzena() const;

    PageHost &m_host;
    QWidget *m_page = nullptr;
    RadioGroup *m_opcao = nullptr;
    QLineEdit *m_compet = nullptr;
    RadioGroup *m_quinzen = nullptr;
    QLineEdit *m_lblPer = nullptr;
    QLineEdit *m_hoje = nullptr;
    QLineEdit *m_dat1 = nullptr;
    QLineEdit *m_dat2 = nullptr;
    QRadioButton *m_todas = nullptr;
    QRadioButton *m_func = nullptr;
    RadioGroup *m_tpAutor = nullptr;
    RadioGroup *m_funci = nullptr;
    QPushButton *m_imprimir = nullptr;
    QWidget *m_competBox = nullptr;
    QWidget *m_hojeBox = nullptr;
    QWidget *m_periodoBox = nullptr;
    QString m_resultado;
};

} // namespace zx
