#pragma once
#include <QDialog>

class QLabel;

// "关于本软件": the branding values of the installation.
class TVex_About : public QDialog {
    Q_OBJECT
public:
    explicit TVex_About(QWidget* parent = nullptr);

public slots:
    void FormCreate();

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label8;
};
