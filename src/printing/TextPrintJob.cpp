/*
 * Runs one print of a page range to a named port and turns the outcome into the station's error
 * messages. print() opens a PrinterPort, hands its device to an EscpWriter carrying the row
 * callback, then closes the port; report() shows a message for each failure kind; printAndReport()
 * chains the two without a row callback.
 */
#include "printing/TextPrintJob.h"

#include "common/Messages.h"
#include "printing/PrinterPort.h"

namespace zx {

TextPrintJob::Result TextPrintJob::print(const TextDocument &doc, int start, int end,
    const QString &portName, const EscpWriter::Options &options,
    const std::function<void()> &afterRow, QString *detail)
{
    PrinterPort port;
    if (!port.open(portName)) {
        // The detail is filled only for a port that names no printer device; any other open
        // failure leaves it empty.
        if (detail)
            *detail = port.noDevice()
                ? noDeviceDetail(portName, PrinterPort::devicePath(portName))
                : QString();
        return Result::PortFailed;
    }
    EscpWriter writer;
    writer.afterRow = afterRow;
    const bool written = writer.write(doc, start, end, *port.device(), options);
    // The port is closed even after a failed write, and a failure of either step gives
    // WriteFailed.
    const bool closed = port.close();
    return written && closed ? Result::Printed : Result::WriteFailed;
}

QString TextPrintJob::noDeviceDetail(const QString &portName, const QString &path)
{
    const QString t = portName.trimmed();
    // A name equal to its device path appears once; otherwise it shows as "name (path)".
    const QString nome = t == path ? t : t + QStringLiteral(" (") + path + QLatin1Char(')');
    return QStringLiteral("A porta ") + nome
        + QStringLiteral(" não é uma impressora deste computador; nada foi impresso.\r"
                         "Informe a porta da impressora em Utilitários, Configurações, campo "
                         "\"Local:\": LPT1, o caminho do dispositivo (/dev/usb/lp0), "
                         "lp:FILA para uma fila de impressão ou um arquivo.");
}

void TextPrintJob::report(Result result, const QString &detail)
{
    if (result == Result::PortFailed)
        MsgErro(QStringLiteral("Erro ao tentar conectar à impressora!!!")
            + (detail.isEmpty() ? QString() : QStringLiteral("\r") + detail));
    else if (result == Result::WriteFailed)
        MsgErro(QStringLiteral("Erro ao Tentar Imprimir!!!"));
}

TextPrintJob::Result TextPrintJob::printAndReport(const TextDocument &doc, int start, int end,
    const QString &portName, const EscpWriter::Options &options)
{
    QString detail;
    const Result r = print(doc, start, end, portName, options, {}, &detail);
    report(r, detail);
    return r;
}

} // namespace zx
