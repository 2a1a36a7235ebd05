#pragma once
// "Manutenção de Instituições": the editor of the local table MULTI_INSTI (the
// companies a station may act for). Rows are inserted, edited and deleted with the
// navigator and stored in the table only; nothing goes to the server.
#include "institution/MultiInstiTable.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zx {

class TDM;

class TfrmMultiInsti : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMultiInsti(TDM &dm, QWidget *parent = nullptr);
    ~TfrmMultiInsti() override;

    // Shows the form modally (the support console's button).
    static int abre(TDM &dm, QWidget *parent = nullptr);

    TabelaMultiInsti &tabela() { return m_tabela; }

public slots:
    void novo();
    void exclui();
    void grava();
    void cancela();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraLinhas();
    void mostraRegistro();
    void campoAlterado();
    void estadoBotoes();
    void falhou();

    TabelaMultiInsti m_tabela;
    bool m_carregando = false;

    QTableWidget *m_grade;
    QPushButton *m_btnInsere, *m_btnExclui, *m_btnGrava, *m_btnCancela;
    QLineEdit *m_edtCnpj, *m_edtApelido, *m_edtNome;
    QButtonGroup *m_tipo;
};

} // namespace zx
