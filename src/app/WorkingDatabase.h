#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace quorvane::app {

QString workingDatabasePath();

// Builds the working database afresh from the schema file, noted as holding nothing the dumps lack. The build runs
// under another name and only a finished build takes the working database's place, so a failure leaves every file as
// it was. A working database left behind by a run that did not end normally is never reused or overwritten: one noted
// as holding nothing the dumps lack is deleted, any other moved aside under a dated name, which `movedAsideTo`
// receives (empty when there was none), and there marked to be offered at the next start when
// `offerLeftBehindAgain`. `error` receives a complete message for the operator.
bool BuildWorkingDatabase(bool offerLeftBehindAgain, QString* movedAsideTo, QString* error);

// After an exit that could not save the data: the working database, with the work of the run, is moved under a
// dated name beside it, and an empty file of that name followed by ".kept" tells the next start to offer it back
// (neither takes space on a full disk). Returns where it is kept: the working database's own path when it could not
// be moved, as a database left by a crash.
QString keepWorkingDatabase();

// A database with the work of a run that no dumps hold.
struct KeptDatabase {
    QString path;
    QDateTime lastWritten;
    bool leftBehind = false;  // the working database itself, left by a run that ended without its exit
    bool namedBefore = false; // named beside an earlier offer as one offered at the next start
    QString holds;            // how many stores, departments, main groups and PLUs it holds
    QString fault;            // why it is no whole working database; empty when it is one
};
// The databases to offer back, newest first: the working database a run left behind without its exit, noted as holding
// work (not one of a start cut short or of a run that wrote nothing, nor one whose exit had saved its work) and those
// failed exits kept that are still to be offered. Each is checked first as a working database is: every table and
// field of the schema there, every page readable. None when the schema file cannot be read (the build says why).
QList<KeptDatabase> databasesToOfferBack();
// The texts of a database that the code page of this run cannot hold, in the fields the text dumps write in it: an
// exit cannot save the database while it holds one, and keeps it again. A few are named by table, row key and field
// (`KVB_20, ST_No 1, DP_No 97: DP_Name "部门97"`), the others counted in a line, and a last line says why when not
// every text could be read; none when it holds every text. One pass per table, asked of the database offered alone.
QStringList textsNotInCodePage(const QString& path);
// Once the start has offered one: a kept database is offered again at the next start, as one named beside this
// offer, or never again; it stays where it is. Nothing for the working database left behind.
void settleKeptDatabase(const KeptDatabase& kept, bool offerAgain);
// Notes in the working database whether it holds work of its run that no dumps hold (user_version): a database taken
// back holds it from the start of its run, and any holds it once its exit's dumps are complete no more. False, with
// the reason, when the note cannot be written.
bool noteUnsavedWork(bool unsaved, QString* error = nullptr);
// Notes the work of the run just before the first change to the working database from now on, so that a run that
// wrote nothing (a kill in the first-store dialog) leaves a database that is neither offered nor kept.
void noteUnsavedWorkAtFirstWrite();
// Makes the kept database the working one, after a working database left behind is made room for (`movedAsideTo`
// and `offerLeftBehindAgain` as for BuildWorkingDatabase). False, with a message for the operator, when it stays
// where it is.
bool adoptKeptDatabase(const KeptDatabase& kept, bool offerLeftBehindAgain, QString* movedAsideTo, QString* error);
// Puts the adopted database back where it was kept (after it could not be opened or the start failed).
void giveBackKeptDatabase(const KeptDatabase& kept);

// Opens the shared connection on the working database; never creates the file.
bool OpenDatabase(QString* error = nullptr);

// Closes the shared recordsets that are open, then the connection, and releases the received-PLU recordset.
void CloseDatabase();

bool DeleteWorkingDatabase(QString* error);

} // namespace quorvane::app
