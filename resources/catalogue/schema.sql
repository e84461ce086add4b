-- The catalogue's four tables. Text columns compare without regard to letter case
-- (the program registers a NOCASE that folds every letter, not only ASCII).
-- Dates are text, year first (YYYY-MM-DD). The cover picture is stored last, so that
-- reading a disc's other columns never walks through its picture; "SELECT *" still
-- lists it before out and outto.

CREATE TABLE dvd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT COLLATE NOCASE,
    year INTEGER,
    rating TEXT COLLATE NOCASE,
    runtime TEXT COLLATE NOCASE,
    ratio TEXT COLLATE NOCASE,
    stars TEXT COLLATE NOCASE,
    star5 SMALLINT,
    director TEXT COLLATE NOCASE,
    synop TEXT COLLATE NOCASE,
    libid TEXT COLLATE NOCASE,
    trailer TEXT COLLATE NOCASE,
    trailerHW TEXT COLLATE NOCASE,
    genre TEXT COLLATE NOCASE,
    owner TEXT COLLATE NOCASE,
    purch DATE_TEXT,
    price REAL,
    special TEXT COLLATE NOCASE,
    notes TEXT COLLATE NOCASE,
    out DATE_TEXT,
    outto TEXT COLLATE NOCASE,
    cover BLOB
);

-- Narrow indexes that a scan of titles or prices reads instead of the whole table.
-- They use the engine's own byte order, so other tools can check the file.
CREATE INDEX dvd_title ON dvd (title COLLATE BINARY);
CREATE INDEX dvd_price ON dvd (price);

CREATE TABLE genre (
    genre TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE owner (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    owner TEXT COLLATE NOCASE
);

CREATE TABLE history (
    title TEXT COLLATE NOCASE,
    chkname TEXT COLLATE NOCASE,
    chkout DATE_TEXT,
    chkin DATE_TEXT,
    dvdid INTEGER,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX history_dvdid ON history (dvdid);
