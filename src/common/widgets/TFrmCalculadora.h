#pragma once
// The desk calculator of F7: a small stay-on-top window with a paper tape that can
// put its result into the field the operator was editing. One at a time, belonging
// to the form it was opened from (a child window of it, so that it still takes the
// keyboard while that form runs modally). The arithmetic and the tape are
// CalculadoraFita's; this window maps keys and buttons onto it.
#include "common/core/CalculadoraFita.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zx {

class TEDTVLR;

class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLargura = 211;
    static constexpr int kAltura = 223;

    // Opens the calculator for the window of form (the active window when null): an
    // open one of the same form comes to the front; one of another form is closed
    // and a new one opened.
    static TFrmCalculadora *abre(QWidget *form = nullptr);
    // The open calculator, if any.
    static TFrmCalculadora *instancia();

    QWidget *dono() const { return m_dono; }
    // The field "&Transportar" writes into: the one the owner form had the focus in
    // when it last lost the focus.
    QWidget *alvo() const { return m_alvo; }
    const CalculadoraFita &estado() const { return m_estado; }
    bool fitaVisivel() const { return m_fitaVisivel; }

public slots:
    void btnIgualClick();
    void BtnPercClick();
    void btnHClearClick();
    void btnLClearClick();
    void BtnBackClick();
    void BtnFitaClick();
    void BtnTranspClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit TFrmCalculadora(QWidget *dono);
    QPushButton *botao(const char *name, const QString &caption, const QString &hint = {});
    void montaTeclas();
    bool tecla(QKeyEvent *key);
    void caractere(QChar c);
    void operador(QChar op);
    void atualiza();
    void registraAlvo();

    CalculadoraFita m_estado;
    QPointer<QWidget> m_dono;
    QPointer<QWidget> m_alvo;
    TEDTVLR *m_display = nullptr;
    QFont m_fonteVisor;
    QLineEdit *m_foco = nullptr;
    QPlainTextEdit *m_fita = nullptr;
    QPushButton *m_igual = nullptr;
    QPushButton *m_perc = nullptr;
    QPushButton *m_limpa = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_botaoFita = nullptr;
    QPushButton *m_transp = nullptr;
    QStringList m_linhasNaFita;
    int m_alturaNormal = 0;
    bool m_fitaVisivel = false;
};

} // namespace zx
