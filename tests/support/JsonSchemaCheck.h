#pragma once

#include <QProcess>
#include <QString>
#include <string>

// The problems of JSON lines against one definition of docs/json-schema.json, checked by
// Python's jsonschema (support/check_json_lines.py); empty when every line matches and
// there are at least minLines. Needs OSTREL_TEST_PYTHON, OSTREL_CHECK_JSON_LINES and
// OSTREL_JSON_SCHEMA defined for the test.
inline std::string schemaProblems(const QString &lines, const QString &definition, int minLines = 1)
{
    QProcess check;
    check.start(QStringLiteral(OSTREL_TEST_PYTHON),
                {QStringLiteral(OSTREL_CHECK_JSON_LINES), QStringLiteral(OSTREL_JSON_SCHEMA), definition,
                 QStringLiteral("--min-lines"), QString::number(minLines)});
    check.write(lines.toUtf8());
    check.closeWriteChannel();
    if (!check.waitForFinished(30000))
        return "the check did not finish";
    const QString problems = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    return check.exitCode() == 0 ? std::string() : (problems + QStringLiteral("in:\n") + lines).toStdString();
}
