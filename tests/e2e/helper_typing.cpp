/*
 * Builds dialog handlers that fill the station's prompts as a person would and then return the
 * dialog's result. Each digit goes through typeKey, which waits for a TInsCarac child to stop
 * injecting before sending the next key. Any other character is typed directly.
 */
#include "helper_typing.h"

#include "common/widgets/TInsCarac.h"
#include "service/TFrmEnvUser.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace zxe2e {

namespace {
void typeKey(QDialog &d, QWidget *target, Qt::Key k)
{
    // Waits up to 1000 ms while injetando() is true; a dialog without a TInsCarac gets the key at
    // once.
    if (auto *ins = d.findChild<zx::TInsCarac *>())
        QTest::qWaitFor([&] { return !ins->injetando(); }, 1000);
    QTest::keyClick(target, k);
    // Processing events lets the key's effects run before the next key is sent.
    QCoreApplication::processEvents();
}
} // namespace

std::function<int(QDialog &)> holderTypesPassword(const QString &digits)
{
    return [digits](QDialog &d) {
        QTest::qWaitForWindowActive(&d);
        auto *box = d.findChild<QLineEdit *>(QStringLiteral("TxtSenha"));
        box->setFocus();
        for (QChar c : digits)
            typeKey(d, box, Qt::Key(Qt::Key_0 + c.digitValue()));
        // Return is pressed only when fewer than kMaxDigitos digits were typed; a full set of
        // digits gets no Return.
        if (digits.size() < zx::TFrmEnvUser::kMaxDigitos)
            typeKey(d, box, Qt::Key_Return);
        return d.result();
    };
}

std::function<int(QDialog &)> webUserTypes(const QString &login, const QString &password)
{
    return [login, password](QDialog &d) {
        QTest::qWaitForWindowActive(&d);
        d.findChild<QLineEdit *>(QStringLiteral("edtUsuario"))->setText(login);
        auto *senha = d.findChild<QLineEdit *>(QStringLiteral("edtSenha"));
        senha->setFocus();
        // Only digits go through typeKey and its wait; any other character is sent with keyClicks
        // without waiting.
        for (QChar c : password)
            if (c.isDigit())
                typeKey(d, senha, Qt::Key(Qt::Key_0 + c.digitValue()));
            else
                QTest::keyClicks(senha, QString(c));
        d.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        return d.result();
    };
}

} // namespace zxe2e
