// A whois server's answer: decoded, then scanned for a referral.
#include "engines/CWhoisWrapper.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = CWhoisWrapper::textOfAnswer(answer);
    const std::optional<QString> referred = CWhoisWrapper::referredServerInAnswer(text);
    if (referred && (referred->contains(u'\n') || referred->size() > text.size()))
        std::abort();   // a referral is part of one line
    return 0;
}
