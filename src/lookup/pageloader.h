#pragma once

#include "lookup/webaccess.h"
#include "lookup/webdocument.h"

#include <QString>

#include <chrono>

// The hidden page loader: fetches a page and parses it, and returns as soon as it is
// parsed. The user interface stays alive meanwhile.

// The document last loaded (empty before the first load).
WebDocument& TheWebDocument();
// Set to end a running load early (the trailer player sets it when it closes). A load ends
// when the flag turns true while it waits; one started while it is already true runs on.
bool& WebCancel();
// How long a load may take before it gives up (kWebTimeLimit unless a test shortens it).
std::chrono::milliseconds& PageLoadTimeLimit();
// The largest page a load takes (kPageSizeLimit unless a test changes it); a larger one
// leaves an empty document, as a page that cannot be had does.
qint64& PageSizeLimit();

// Loads `address` into TheWebDocument(). "" waits for a load that is already running (a
// submitted form) and captures it; "stop" ends any running load and keeps the document
// there is. Nothing is reported: a page that cannot be had leaves an empty document (with
// the address as its url), which the readers find nothing in. A second load while one
// runs ends the first one.
void LoadPage(const QString& address);
// Starts loading a submitted form's answer; LoadPage("") then waits for it.
void SubmitForm(const WebForm& form);
// Whether a load is running now.
bool IsPageLoading();
