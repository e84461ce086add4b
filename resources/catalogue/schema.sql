-- The catalogue's four tables, and the table of cover pictures. Text columns compare
-- without regard to letter case (the program registers a NOCASE that folds every letter,
-- not only ASCII). Dates are text, year first (YYYY-MM-DD).
--
-- A disc's cover picture is kept in dvd_cover, one row for each disc that has one, so
-- that changing or scanning discs never walks through pictures. dvd keeps its cover
-- column, always NULL: the program reads and writes dvd.cover as a column of the disc,
-- and "SELECT *" lists it before out and outto.
--
-- titlekey is the program's own: each title's sort key, kept up to date with the table of
-- genre entries (dvd_genre) by triggers the program adds (src/store/discindex.cpp). "SELECT *"
-- leaves it out.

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
    cover BLOB,
    titlekey TEXT
);

-- A narrow index that a scan of prices reads instead of the whole table. It uses the
-- engine's own byte order, so other tools can check the file.
CREATE INDEX dvd_price ON dvd (price);

CREATE TABLE dvd_cover (
    id INTEGER PRIMARY KEY,
    cover BLOB
);

-- However a disc is deleted, its cover goes with it.
CREATE TRIGGER dvd_delete_cover AFTER DELETE ON dvd
BEGIN
    DELETE FROM dvd_cover WHERE id = OLD.id;
END;

-- What names a disc outside the catalogue: the barcode on its case and the media it names,
-- and its entries in The Movie Database and IMDb; one row for each disc that has any.
CREATE TABLE dvd_ref (
    id INTEGER PRIMARY KEY,
    barcode TEXT,
    media TEXT,
    tmdbid INTEGER,
    imdbid TEXT
);
CREATE INDEX dvd_ref_barcode ON dvd_ref (barcode);

CREATE TRIGGER dvd_delete_ref AFTER DELETE ON dvd
BEGIN
    DELETE FROM dvd_ref WHERE id = OLD.id;
END;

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
