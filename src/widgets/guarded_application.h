#pragma once
// The application object of the program and of its tests: the last guard at
// the event loop. An exception that a handler did not catch would end the
// program (and any box the operator was typing in); here it is shown, the
// event is dropped, and the program goes on with its data as the rolled back
// transaction left it.
#include <QApplication>
#include <exception>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What the guard shows for an exception that reached it: "数值超出范围！"
    // for a value out of the money range, else "操作失败：" and the error.
    static QString EscapedText(const std::exception* e);
};
