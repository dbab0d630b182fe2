/*
 * Builds a fixed-width modal dialog showing a large bold title, five value lines beside a standard
 * computer icon, a fixed note on operating environments and one close button that rejects the
 * dialog. The constructor creates and lays out the labels. It then calls FormCreate to fill their
 * texts from SoftInfo through ListValue, and only after that fixes the dialog's height from the
 * layout's size hint.
 */
#include "shell/about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shared_values.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

namespace {
// Every value label gets its object name from name and can be selected with the mouse, so its text
// can be copied.
QLabel* label(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
}  // namespace

TVex_About::TVex_About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vex_About"));
    setWindowTitle(QStringLiteral("关于本软件"));
    PrepareModalForm(this);
    setModal(true);

    Label3 = label("Label3", this);
    Label3->setAlignment(Qt::AlignCenter);
    QFont title = Label3->font();
    // The title is 5 points larger than the label's default font, e.g. a 9-point default becomes
    // 14.
    title.setPointSize(title.pointSize() + 5);
    title.setBold(true);
    Label3->setFont(title);
    Label4 = label("Label4", this);
    Label1 = label("Label1", this);
    Label2 = label("Label2", this);
    Label7 = label("Label7", this);
    Label8 = label("Label8", this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The icon's pixmap is scaled into a 64 by 64 box with its aspect ratio kept.
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* BitBtn3 = PlainButton(QStringLiteral("关闭(Esc)"), "BitBtn3", this);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

    auto* values = new QVBoxLayout;
    for (QLabel* l : {Label4, Label1, Label2, Label7, Label8})
        values->addWidget(l);
    values->addSpacing(8);
    values->addWidget(new QLabel(QStringLiteral("操作环境：Window 95/98/Me/Xp"), this));
    values->addWidget(new QLabel(QStringLiteral("Window NT/2000"), this));
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(12);
    body->addLayout(values, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label3);
    root->addLayout(body);
    root->addWidget(bevel);
    root->addLayout(buttons);

    // The texts are set before sizeHint is read, so the fixed height fits the filled labels. The
    // width is always 420.
    FormCreate();
    setFixedSize(420, sizeHint().height());
}

void TVex_About::FormCreate()
{
    // The title shows the bare value; every other line puts a caption before the value read under
    // its key.
    Label3->setText(ListValue(SoftInfo, QStringLiteral("SoftName")));
    Label4->setText(QStringLiteral("最新版本：") + ListValue(SoftInfo, QStringLiteral("Ver")));
    Label1->setText(QStringLiteral("  联系电话：") + ListValue(SoftInfo, QStringLiteral("Tel")));
    Label2->setText(QStringLiteral("QQ在线支持：") + ListValue(SoftInfo, QStringLiteral("QQ")));
    Label7->setText(QStringLiteral("      地址：") + ListValue(SoftInfo, QStringLiteral("Addr")));
    Label8->setText(QStringLiteral("  官方网站：") + ListValue(SoftInfo, QStringLiteral("Web")));
}
