#include "platform/TestWorldDialogs.h"

#include <cstdio>

namespace {

void record(const QString& title, const QString& text) {
    QString line = QStringLiteral("dialog: ") + title + QStringLiteral(": ") + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    line.replace('\n', QStringLiteral("\\n"));
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

}  // namespace

std::unique_ptr<Dialogs> TestWorldDialogs::fromEnvironment(const QProcessEnvironment& environment) {
    if (!environment.contains(QStringLiteral("DORVANE_TEST_WORLD")) ||
        !environment.contains(QStringLiteral("DORVANE_TEST_ANSWER")))
        return nullptr;
    const QString answer = environment.value(QStringLiteral("DORVANE_TEST_ANSWER"));
    return std::make_unique<TestWorldDialogs>(
        answer.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0);
}

bool TestWorldDialogs::question(const QString& text, const QString& title, DialogIcon) {
    record(title, text);
    return m_answer;
}

void TestWorldDialogs::information(const QString& text, const QString& title, DialogIcon) {
    record(title, text);
}

QString TestWorldDialogs::input(const QString& prompt, const QString& title, const QString&) {
    record(title, prompt);
    return QString();
}

QString TestWorldDialogs::openFile(const QString& title, const QString&) {
    record(title, QString());
    return QString();
}
