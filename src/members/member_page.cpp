/*
 * Hosts the member area: a fixed-width left column with a drawn card picture and a 会员管理 button,
 * beside a panel that holds the embedded member list page. While this page lives it publishes that
 * panel through the shared MemberHostPanel. The list page is embedded on first show and again on
 * each button click, and MemberList returns it when it is the panel's current page.
 */
#include "members/member_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shared_values.h"
#include "members/member_list_page.h"

namespace {

// The column's picture: a member card drawn in code, so the page needs no
// image file.
QPixmap CardPicture()
{
    // 120 by 76, within the 150-wide column less its margins.
    QPixmap pm(120, 76);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 120, 76);
    g.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    g.setColorAt(1, QColor(0x1f, 0x4e, 0x8c));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 116, 72), 8, 8);
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawRoundedRect(QRectF(12, 24, 20, 15), 3, 3);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawLine(12, 56, 100, 56);
    p.drawLine(12, 63, 70, 63);
    return pm;
}

}  // namespace

TFrmHYGL::TFrmHYGL(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmHYGL"));
    setWindowTitle(QStringLiteral("会员管理"));
    FormCreate();
}

TFrmHYGL::~TFrmHYGL()
{
    // Another page may have taken MemberHostPanel since; it is cleared only while it still points
    // at this page's panel.
    if (MemberHostPanel == m_panel)
        MemberHostPanel = nullptr;
}

void TFrmHYGL::FormCreate()
{
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("Panel1"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(150);
    auto* picture = new QLabel(left);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(CardPicture());
    picture->setAlignment(Qt::AlignCenter);
    auto* button = new QPushButton(QStringLiteral("会员管理"), left);
    button->setObjectName(QStringLiteral("bsSkinXFormButton1"));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumHeight(32);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(8, 12, 8, 12);
    leftLay->setSpacing(12);
    leftLay->addWidget(picture);
    leftLay->addWidget(button);
    leftLay->addStretch();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel2"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(left);
    lay->addWidget(m_panel, 1);
    // Published only after the panel is in the layout, so anything that reads MemberHostPanel
    // finds a placed widget.
    MemberHostPanel = m_panel;

    connect(button, &QPushButton::clicked, this, &TFrmHYGL::bsSkinXFormButton1Click);
}

void TFrmHYGL::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // Embedded once, on the first show.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYGL::FormShow() { ShowEmbeddedPage<TFrmHYGL_XG>(m_panel); }

void TFrmHYGL::bsSkinXFormButton1Click() { ShowEmbeddedPage<TFrmHYGL_XG>(m_panel); }

// Null when the panel holds no page or a page of another class.
TFrmHYGL_XG* TFrmHYGL::MemberList() const { return qobject_cast<TFrmHYGL_XG*>(CurrentPage(m_panel)); }
