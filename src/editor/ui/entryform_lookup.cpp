// The entry form as the title lookup sees it: the title and media it searches for, and the
// fields, genres and cover an item page fills.
#include "editor/ui/entryform.h"

#include "editor/entryrules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

QString EntryForm::titleText() const {
    return m_txtTitle->text();
}

void EntryForm::setTitleText(const QString& title) {
    m_txtTitle->setText(title);
    m_txtTitle->setCursorPosition(0);
}

QString EntryForm::mediaText() const {
    return m_cbMedia->currentText();
}

void EntryForm::focusTitle() {
    m_txtTitle->setFocus();
}

void EntryForm::setField(Field field, const QString& value) {
    switch (field) {
        case Field::Year:
            m_txtYear->setText(value);
            break;
        case Field::Rating:
            m_cbRating->setCurrentText(value);
            break;
        case Field::RunTime:
            m_txtRunTime->setText(value);
            break;
        case Field::Cast:
            m_txtStar->setPlainText(value);
            break;
        case Field::Directors:
            m_txtDir->setText(value);
            m_txtDir->setCursorPosition(0);
            break;
        case Field::Ratio:
            m_cbRatio->setCurrentText(value);
            break;
        case Field::Features:
            m_txtSpecial->setPlainText(value);
            break;
        case Field::Synopsis:
            m_txtSynop->setPlainText(value);
            break;
    }
}

void EntryForm::clearForTitlePage() {
    m_cbRatio->setCurrentText(QString());
    m_txtRunTime->clear();
    m_txtDir->clear();
    for (QPlainTextEdit* box : {m_txtStar, m_txtSynop, m_txtSpecial}) box->clear();
    for (int i = 0; i < m_lGenre->count(); ++i) m_lGenre->item(i)->setCheckState(Qt::Unchecked);
}

QStringList EntryForm::genreEntries() const {
    QStringList entries;
    for (int i = 0; i < m_lGenre->count(); ++i) entries << m_lGenre->item(i)->text();
    return entries;
}

void EntryForm::checkGenres(const QStringList& entries) {
    for (int i = 0; i < m_lGenre->count(); ++i)
        if (entries.contains(m_lGenre->item(i)->text()))
            m_lGenre->item(i)->setCheckState(Qt::Checked);
}
