/*
 * Builds the settings hub: a 150-pixel left column with a drawn gear picture and five buttons, and
 * a host panel that takes the remaining width. Each button fills the host panel with one settings
 * page through ShowEmbeddedPage. While the hub lives, the host panel is published as the shared
 * SettingsHostPanel, and the destructor withdraws it. The first show embeds the card-types page.
 * The four other buttons each run CheckRight with their own right code first, and they leave the
 * current page in place when it refuses.
 */
#include "settings/settings_hub_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/rights.h"
#include "app/shared_values.h"
#include "settings/card_types_page.h"
#include "settings/goods_page.h"
#include "settings/other_settings_page.h"
#include "settings/points_page.h"
#include "settings/staff_page.h"
#include "widgets/form_helpers.h"

namespace {

// The column's picture, drawn in code so the hub needs no image file: a gear.
QPixmap GearPicture()
{
    // A new pixmap's contents are undefined, so it is filled transparent before painting; without
    // this the area outside the gear would show leftover pixels.
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 96, 96);
    g.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    g.setColorAt(1, QColor(0x1f, 0x4e, 0x8c));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // With the origin at the centre (48, 48), each tooth is a 16 by 20 rect reaching from radius
    // 44 in to 24. Eight turns of 45 degrees make one full circle, and the body of radius 32
    // covers the teeth's inner ends, leaving 12 pixels of each tooth outside it.
    p.translate(48, 48);
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-8, -44, 16, 20), 3, 3);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 32, 32);
    // The hole of radius 13 is painted over the body in a light colour rather than cut out, so the
    // background does not show through it.
    p.setBrush(QColor(0xf4, 0xf6, 0xf9));
    p.drawEllipse(QPointF(0, 0), 13, 13);
    return pm;
}

}  // namespace

TFrmXTSZ::TFrmXTSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmXTSZ"));
    setWindowTitle(QStringLiteral("系统设置"));
    FormCreate();
}

TFrmXTSZ::~TFrmXTSZ()
{
    // The shared pointer is cleared only if it still names this hub's panel, so a hub that has
    // since published its own panel keeps it.
    if (SettingsHostPanel == bsSkinPanel4)
        SettingsHostPanel = nullptr;
}

void TFrmXTSZ::FormCreate()
{
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("bsSkinPanel3"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(150);
    bsSkinPanel3 = left;
    auto* picture = new QLabel(left);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(GearPicture());
    picture->setAlignment(Qt::AlignCenter);

    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(8, 12, 8, 12);
    leftLay->setSpacing(10);
    leftLay->addWidget(picture);
    auto button = [&](const QString& caption, const char* name) {
        QPushButton* b = PlainButton(caption, name, left);
        b->setMinimumHeight(32);
        leftLay->addWidget(b);
        return b;
    };
    // Top to bottom as laid out, not in the order of their names.
    bsSkinXFormButton1 = button(QStringLiteral("会员卡设置"), "bsSkinXFormButton1");
    bsSkinXFormButton2 = button(QStringLiteral("商品设置"), "bsSkinXFormButton2");
    bsSkinXFormButton4 = button(QStringLiteral("积分设置"), "bsSkinXFormButton4");
    bsSkinXFormButton3 = button(QStringLiteral("其他设置"), "bsSkinXFormButton3");
    bsSkinXFormButton5 = button(QStringLiteral("员工设置"), "bsSkinXFormButton5");
    // The stretch takes the spare height, keeping the buttons packed under the picture.
    leftLay->addStretch();

    bsSkinPanel4 = new QWidget(this);
    bsSkinPanel4->setObjectName(QStringLiteral("bsSkinPanel4"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(left);
    // Stretch factor 1 gives the host panel all the width beyond the fixed 150-pixel column.
    lay->addWidget(bsSkinPanel4, 1);
    SettingsHostPanel = bsSkinPanel4;

    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmXTSZ::bsSkinXFormButton1Click);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmXTSZ::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmXTSZ::bsSkinXFormButton3Click);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmXTSZ::bsSkinXFormButton4Click);
    connect(bsSkinXFormButton5, &QPushButton::clicked, this, &TFrmXTSZ::bsSkinXFormButton5Click);
}

void TFrmXTSZ::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // Only the first show embeds the default page; a later show, after the hub was hidden, keeps
    // whichever page was chosen.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The default page needs no right: its own buttons check theirs.
void TFrmXTSZ::FormShow() { ShowEmbeddedPage<TFrmHYKSZ>(bsSkinPanel4); }

void TFrmXTSZ::bsSkinXFormButton1Click() { ShowEmbeddedPage<TFrmHYKSZ>(bsSkinPanel4); }

void TFrmXTSZ::bsSkinXFormButton2Click()
{
    if (CheckRight(QStringLiteral("spsz"), this))
        ShowEmbeddedPage<TFrmSPSZ>(bsSkinPanel4);
}

void TFrmXTSZ::bsSkinXFormButton4Click()
{
    if (CheckRight(QStringLiteral("jfsz"), this))
        ShowEmbeddedPage<TFrmJFSZ>(bsSkinPanel4);
}

void TFrmXTSZ::bsSkinXFormButton3Click()
{
    if (CheckRight(QStringLiteral("qtsz"), this))
        ShowEmbeddedPage<TFrmQTSZ>(bsSkinPanel4);
}

void TFrmXTSZ::bsSkinXFormButton5Click()
{
    if (CheckRight(QStringLiteral("ygsz"), this))
        ShowEmbeddedPage<TFrmYGSZ>(bsSkinPanel4);
}
