/*
 * Builds the fixed-size skinned check-out dialog and CheckOutIn, which decides between lending and
 * returning the main window's current disc. CheckOutIn stops the slide show and leaves the
 * thumbnail view so a disc is current. It then opens the dialog when no check-out banner is shown,
 * or returns the disc at once when one is. The dialog collects a loan date and a borrower name; OK
 * passes them to CheckOutDisc and, on success, redraws the disc and closes.
 */
#include "lending/ui/checkoutdialog.h"

#include "lending/loans.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <tuple>

namespace {

// The dialog is always this size, in twips.
constexpr int kWidthTwips = 4775;
constexpr int kHeightTwips = 2700;

// Places inside the skinned frame, in pixels.
constexpr int kMargin = 12;
// The left edge of the date and name boxes; each label fills the space from kMargin up to it.
constexpr int kBoxLeft = 100;
constexpr int kBoxHeight = 24;
constexpr QSize kButton(81, 27);

// Routes a failed status to the shared error box with its number and description.
void ShowFailure(const Status& status) {
    ShowError(status.error().number, status.error().description);
}

}  // namespace

CheckOutDialog::CheckOutDialog(MainWindow& main, Catalogue& catalogue, const QDate& today)
    : SkinnedDialog(&main, QStringLiteral("frmOut"), std::nullopt, Frame::Standard),
      m_main(main),
      m_catalogue(catalogue) {
    // Controls are created before the skin is applied, since applySkin colours the labels, buttons
    // and calendar that createControls makes.
    setWindowTitle(QStringLiteral("Check Out DVD"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls(today);
    applySkin();
    // Centred on the main window.
    move(main.frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void CheckOutDialog::createControls(const QDate& today) {
    m_lOut = MakeLabel(QStringLiteral("lOut"), QStringLiteral("Checked Out:"), this);
    // The date box starts on the date CheckOutIn passed in, which comes from its hook or the
    // system clock.
    m_DTOut = new QDateEdit(today, this);
    m_DTOut->setObjectName(QStringLiteral("DTOut"));
    m_DTOut->setCalendarPopup(true);

    m_lTo = MakeLabel(QStringLiteral("lTo"), QStringLiteral("To:"), this);
    m_txtTo = new QLineEdit(this);
    m_txtTo->setObjectName(QStringLiteral("txtTo"));
    // A name is cut to kBorrowerNameLength characters as it is typed.
    m_txtTo->setMaxLength(kBorrowerNameLength);
    useRemoteKeys({m_txtTo});
    // The borrower box takes the focus whenever the dialog is activated, so a name can be typed at
    // once.
    focusOnActivation(*m_txtTo, Qt::OtherFocusReason);

    // The dialog is accepted only inside okClicked, after the loan has been written.
    std::tie(m_cmdOK, m_cmdCancel) = MakeOkCancel(*this, [this] { okClicked(); });

    // Tab runs from the date to the name, then to OK.
    setTabOrder(m_DTOut, m_txtTo);
    setTabOrder(m_txtTo, m_cmdOK);
    placeControls();
}

void CheckOutDialog::placeControls() {
    const QRect inner = contentsRect();
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    // The boxes take the width left after kBoxLeft and the right margin, and never go below zero
    // on a very narrow frame.
    const int boxWidth = std::max(inner.width() - kBoxLeft - kMargin, 0);
    at(m_lOut, kMargin, 14, kBoxLeft - kMargin, 20);
    at(m_DTOut, kBoxLeft, 12, boxWidth, kBoxHeight);
    at(m_lTo, kMargin, 50, kBoxLeft - kMargin, 20);
    at(m_txtTo, kBoxLeft, 48, boxWidth, kBoxHeight);
    // The buttons sit kMargin above the bottom, but never higher than 84 pixels, which keeps them
    // clear of the name box ending at 48 + 24 = 72.
    const int buttonTop = std::max(inner.height() - kButton.height() - kMargin, 84);
    // The buttons sit 10 pixels apart around the centre: OK ends 5 pixels left of it and Cancel
    // starts 5 pixels right of it.
    at(m_cmdOK, inner.width() / 2 - kButton.width() - 5, buttonTop, kButton.width(),
       kButton.height());
    at(m_cmdCancel, inner.width() / 2 + 5, buttonTop, kButton.width(), kButton.height());
}

void CheckOutDialog::applySkin() {
    // skin styles the two buttons and returns the colours that the labels and the calendar popup
    // are then given.
    const SkinColors colors = skin({m_cmdOK, m_cmdCancel});
    for (QLabel* label : {m_lOut, m_lTo})
        SetPaletteRole(label, QPalette::WindowText, colors.heading);
    SkinCalendar(*m_DTOut, colors.text);
}

void CheckOutDialog::okClicked() {
    // A loan that cannot be written leaves the dialog open, to try again or cancel.
    if (Status s = CheckOutDisc(m_catalogue, m_DTOut->date(), m_txtTo->text()); !s)
        return ShowFailure(s);
    // The disc is redrawn from its updated main row before accept closes the dialog.
    m_main.ShowDVD();
    accept();
}

void CheckOutIn(MainWindow& main, Catalogue& catalogue, const CheckOutInHooks& hooks) {
    main.stopSlideShow();
    // The disc chosen among the thumbnails becomes the current one.
    if (main.isThumbView()) main.ShowNormalView();
    const QDate today = hooks.today ? hooks.today() : QDate::currentDate();
    Recordset& rows = catalogue.mainRecordset();

    // The banner decides the direction: with none shown the disc is in, and it is to be lent.
    if (!main.isCheckOutBannerShown()) {
        // Without a current disc there is nothing to lend.
        if (Result<QVariant> id = rows.Field(QStringLiteral("id")); !id)
            return ShowFailure(id.status());
        CheckOutDialog dialog(main, catalogue, today);
        if (hooks.showDialog)
            hooks.showDialog(dialog);
        else
            dialog.exec();
        return;
    }

    // A return needs no dialog: it is written at once with today's date.
    if (Status s = CheckInDisc(catalogue, today); !s) return ShowFailure(s);
    // A selection of the lent discs loses the one that came back.
    if (main.windowTitle().contains(QLatin1StringView("Currently Out")))
        if (Status s = rows.Requery(); !s) return ShowFailure(s);
    // The disc is shown again so its banner reflects the return.
    main.ShowDVD();
}
