#pragma once
// The release notes of an update come from a server: this turns them into rich text that holds only a
// safe subset of mark-up.

#include <QString>

// Plain notes are escaped, keep their line breaks, and their web addresses become links. Rich notes keep
// paragraphs, line breaks, bold and italic, lists and links to http or https addresses; every other tag,
// every attribute but a link's address, and the content of scripts and style sheets are dropped, and all
// text is escaped, so that nothing in the notes loads a resource or changes the dialog's look.
QString releaseNotesAsHtml(const QString& notes);
