#pragma once
// Typing into the station's prompts the way a person does: the window active, one key
// at a time, the protected entry's noise of the previous key delivered first.
#include <QString>
#include <functional>

class QDialog;

namespace zxe2e {

// The card holder's password prompt: the digits, then Enter when fewer than six.
std::function<int(QDialog &)> holderTypesPassword(const QString &digits);
// The web-user prompt: login and password, then OK.
std::function<int(QDialog &)> webUserTypes(const QString &login, const QString &password);

} // namespace zxe2e
