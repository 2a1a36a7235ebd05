// The service-invoice batch for the city's site and the return file it gives back.
#include "institution/console/TfrmManBD.h"

#include "institution/console/ConsoleSettings.h"

#include "common/Messages.h"
#include "common/core/Cp1252.h"
#include "config/StationSettings.h"
#include "food/ServiceInvoiceCalls.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zx {

// Asks for the company, then a target file, then fetches the batch text for that company and
// writes it in Windows-1252 with a closing CRLF; the chosen folder is saved for next time.
void TfrmManBD::BtnGerTxtClick()
{
    const QString inscricao = escolheEmpresaNF();
    if (inscricao.isEmpty())
        return;
    StationSettings cfg;
    const QString guardada = cfg.pathRemess();
    // When the file named by ConsoleSettings::arquivoRemessa exists, the dialog opens in
    // ConsoleSettings' folder; otherwise in the folder saved in the station settings.
    const QString inicial
        = QFileInfo::exists(ConsoleSettings::arquivoRemessa()) ? ConsoleSettings::pastaRemessa() : guardada;
    const QString arquivo = Platform::dialogs().saveFileName(QStringLiteral("Salvar como"), inicial,
        QStringLiteral("Arquivo texto (*.txt)"), QStringLiteral("NfsEnviar.txt"));
    if (arquivo.isEmpty())
        return;
    const QString texto = food::getTxtNFe(m_wc, inscricao);
    if (texto.isEmpty())
        return; // the failed call was reported
    // A reply starting with "ID001" means nothing is pending: no file is written, but execution
    // still reaches the folder update below.
    if (texto.startsWith(QLatin1String("ID001"))) {
        MsgErro(QStringLiteral("Não existe RPS pendente para a geração de NF"));
    } else {
        // QSaveFile writes aside and replaces the target only on commit, so a failed write leaves
        // any earlier file as it was.
        QSaveFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(cp1252::encode(texto + QStringLiteral("\r\n"))) < 0
            || !f.commit()) {
            MsgErro(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(arquivo)
                + QStringLiteral(": ") + f.errorString());
            return;
        }
    }
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // cleanPath on both sides means that a spelling that differs only in separators or "." parts
    // does not rewrite the setting.
    if (QDir::cleanPath(pasta) != QDir::cleanPath(guardada))
        cfg.setPathRemess(QDir::toNativeSeparators(pasta));
}

// Reads the chosen return file whole, decodes it as Windows-1252, hands it to setNF_RPS and shows
// the reply unless it is empty.
void TfrmManBD::BtnEnvRetornoClick()
{
    const QString inicial
        = QFileInfo::exists(ConsoleSettings::arquivoRemessa()) ? ConsoleSettings::pastaRetorno() : QString();
    const QString arquivo = Platform::dialogs().openFileName(QStringLiteral("Abrir"), inicial,
        QStringLiteral("Todos os arquivos (*.*)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgErro(QStringLiteral("Não foi possível ler o arquivo ") + QDir::toNativeSeparators(arquivo)
            + QStringLiteral(": ") + f.errorString());
        return;
    }
    const QString resposta = food::setNF_RPS(m_wc, cp1252::decode(f.readAll()));
    if (!resposta.isEmpty())
        Platform::dialogs().message(kCaption, resposta, MsgIcon::None);
}

} // namespace zx
