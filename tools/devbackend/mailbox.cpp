/*
 * Records each sent message as a mailbox row holding the callback link built from the code, so
 * tests read the link instead of receiving mail.
 */
#include "tools/devbackend/mailbox.h"

#include "tools/devbackend/dev_time.h"

namespace vandrelle::devbackend {

std::string flowLink(const std::string& code, const std::string& kind) {
  return "vandrelle://auth-callback?code=" + code + "&type=" + kind;
}

void deliverMail(DevStore& store, const std::string& email, const std::string& kind, const std::string& code) {
  store.execute("INSERT INTO mailbox (email, kind, link, code, sent_at) VALUES (?, ?, ?, ?, ?)",
                {email, kind, flowLink(code, kind), code, nowIso()});
}

}  // namespace vandrelle::devbackend
