-- huiyuan: tables, indexes and the rows that an empty database holds.
--
-- The program never creates or alters tables. The run command builds data/dalvin.db from this
-- file when the database is missing. Every statement ends with a semicolon at the end of its
-- line, so the file can also be run statement by statement.
--
-- Conventions
--   * amounts, quantities, points and rates: REAL DEFAULT 0 (whole numbers INTEGER DEFAULT 0),
--     because statements add to columns that a new row leaves out
--   * dates: TEXT as yyyy-MM-dd or yyyy-MM-dd HH:mm:ss, so that text order is time order
--   * yes/no: INTEGER 0/1
--   * codes that look like numbers ("0315", "0", "1") stay TEXT to keep leading zeros
--   * card numbers, goods and category codes, operator numbers and names typed by a person
--     compare without regard to case (COLLATE NOCASE), and an index on such a column uses it

-- Several counters may open the file at once: it is in WAL mode from the first statement,
-- so two programs starting on a new file never race to switch it.
PRAGMA journal_mode=WAL;

-- Members and card accounts

CREATE TABLE hyxx (
    hykh   TEXT NOT NULL UNIQUE COLLATE NOCASE,
    hyxm   TEXT COLLATE NOCASE,
    xmjm   TEXT,
    xb     TEXT,
    csrq   TEXT,
    dwzy   TEXT,
    yddh   TEXT,
    gddh   TEXT,
    dzyj   TEXT,
    zjlx   TEXT,
    zjhm   TEXT,
    lxdz   TEXT,
    qtxx   TEXT,
    idkh   TEXT,
    klx    TEXT,
    klxmc  TEXT,
    kmc    TEXT COLLATE NOCASE,
    knje   REAL DEFAULT 0,
    hyjf   REAL DEFAULT 0,
    hyje   REAL DEFAULT 0,
    syje   REAL DEFAULT 0,
    zxzt   INTEGER DEFAULT 0,
    bzxx   TEXT,
    jrrq   TEXT,
    gly    TEXT,
    fdid   TEXT,
    fid    TEXT COLLATE NOCASE,
    id     INTEGER,
    bz     TEXT
);

CREATE TABLE hyczk (
    hykh   TEXT NOT NULL UNIQUE COLLATE NOCASE,
    kid    TEXT COLLATE NOCASE,
    kzt    TEXT,
    khrq   TEXT,
    mm     TEXT,
    dqje   REAL DEFAULT 0,
    ljje   REAL DEFAULT 0,
    zhlj   REAL DEFAULT 0,
    bz     TEXT,
    jzzt   INTEGER DEFAULT 0,
    jzrq   TEXT,
    zdsj   TEXT,
    fdid   TEXT
);

CREATE TABLE hyzkk (
    hykh   TEXT NOT NULL UNIQUE COLLATE NOCASE,
    kid    TEXT COLLATE NOCASE,
    kzt    TEXT,
    khrq   TEXT,
    jf     REAL DEFAULT 0,
    ljje   REAL DEFAULT 0,
    bz     TEXT,
    jzzt   INTEGER DEFAULT 0,
    jzrq   TEXT,
    zdsj   TEXT,
    fdid   TEXT
);

CREATE TABLE hyjf (
    hykh   TEXT COLLATE NOCASE,
    jfrq   TEXT,
    jfje   REAL DEFAULT 0,
    sjjf   REAL DEFAULT 0,
    yhje   REAL DEFAULT 0,
    czy    TEXT,
    qtbz   TEXT,
    xj     REAL DEFAULT 0,
    czk    REAL DEFAULT 0,
    xyk    REAL DEFAULT 0,
    djq    REAL DEFAULT 0,
    fdid   TEXT
);

-- Consumption

-- rzjf and rzje record the points and the amount that the checkout credited to the member,
-- so that deleting the consumption takes back exactly that.
CREATE TABLE xfxx (
    id     TEXT NOT NULL UNIQUE,
    hykh   TEXT COLLATE NOCASE,
    xfje   REAL DEFAULT 0,
    xfrq   TEXT,
    dzhje  REAL DEFAULT 0,
    czy    TEXT,
    bz     TEXT,
    xj     REAL DEFAULT 0,
    czk    REAL DEFAULT 0,
    xyk    REAL DEFAULT 0,
    djq    REAL DEFAULT 0,
    je     REAL DEFAULT 0,
    sdjf   INTEGER DEFAULT 0,
    fdid   TEXT,
    rzjf   INTEGER DEFAULT 0,
    rzje   REAL DEFAULT 0
);

CREATE TABLE xfsp (
    xfid   TEXT,
    hykh   TEXT COLLATE NOCASE,
    spid   TEXT COLLATE NOCASE,
    dj     REAL DEFAULT 0,
    sl     REAL DEFAULT 0,
    dzl    REAL DEFAULT 0,
    hjje   REAL DEFAULT 0,
    zhje   REAL DEFAULT 0
);

CREATE TABLE ygtc (
    yg     INTEGER DEFAULT 0,
    tcje   REAL DEFAULT 0,
    rq     TEXT,
    xsid   TEXT,
    hykh   TEXT COLLATE NOCASE,
    sl     REAL DEFAULT 0,
    xfje   REAL DEFAULT 0,
    tclb   INTEGER DEFAULT 0,
    spid   TEXT COLLATE NOCASE
);

-- Scratch tables of the checkout and of the pickers: emptied and refilled by their dialogs.
-- The program works on temporary tables of the same names, private to each running copy;
-- these stay for other programs that rely on them.

CREATE TABLE tempxf (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    spid   TEXT COLLATE NOCASE,
    hykh   TEXT COLLATE NOCASE,
    spmc   TEXT,
    dj     REAL DEFAULT 0,
    sl     REAL DEFAULT 0,
    dzl    REAL DEFAULT 0,
    hjje   REAL DEFAULT 0,
    zhje   REAL DEFAULT 0
);

CREATE TABLE tempsp (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    spid   TEXT COLLATE NOCASE,
    hykh   TEXT COLLATE NOCASE,
    spmc   TEXT,
    dj     REAL DEFAULT 0,
    sl     REAL DEFAULT 0,
    dzl    REAL DEFAULT 0,
    hjje   REAL DEFAULT 0,
    zhje   REAL DEFAULT 0
);

CREATE TABLE tempygtc (
    yg       INTEGER DEFAULT 0,
    tcje     REAL DEFAULT 0,
    rq       TEXT,
    hykh     TEXT COLLATE NOCASE,
    sl       REAL DEFAULT 0,
    xfje     REAL DEFAULT 0,
    tclb     INTEGER DEFAULT 0,
    spid     TEXT COLLATE NOCASE,
    tempspid INTEGER DEFAULT 0,
    tempxfid INTEGER DEFAULT 0,
    xsid     TEXT
);

-- Goods and staff catalogues

CREATE TABLE sp (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    spmc   TEXT,
    jm     TEXT,
    lbid   TEXT COLLATE NOCASE,
    dw     TEXT,
    dj     REAL DEFAULT 0,
    jhdj   REAL DEFAULT 0,
    sl     REAL DEFAULT 0,
    dzl    REAL DEFAULT 0,
    tcje   REAL DEFAULT 0,
    tclb   INTEGER DEFAULT 0
);

-- A category's rate starts at 1: no discount.
CREATE TABLE lb (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    lbmc   TEXT,
    lbzk   REAL DEFAULT 1,
    jm     TEXT
);

CREATE TABLE spjh (
    rq     TEXT,
    spid   TEXT COLLATE NOCASE,
    sl     REAL DEFAULT 0,
    czy    TEXT,
    bz     TEXT
);

CREATE TABLE dhsp (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    spmc   TEXT,
    dhjf   REAL DEFAULT 0,
    sl     REAL DEFAULT 0,
    jm     TEXT
);

CREATE TABLE dhspjl (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    hykh   TEXT COLLATE NOCASE,
    spbh   TEXT COLLATE NOCASE,
    dhrq   TEXT,
    sl     REAL DEFAULT 0,
    dhjf   REAL DEFAULT 0,
    gly    TEXT
);

CREATE TABLE tssp (
    spid   TEXT COLLATE NOCASE,
    spmc   TEXT,
    jm     TEXT,
    lbid   TEXT COLLATE NOCASE,
    dj     REAL DEFAULT 0,
    jf     INTEGER DEFAULT 0
);

CREATE TABLE ygxx (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    ygmc   TEXT COLLATE NOCASE,
    zw     TEXT,
    lxdh   TEXT,
    lxdz   TEXT,
    bz     TEXT
);

-- Card and points rules

CREATE TABLE zkk (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    kmc    TEXT COLLATE NOCASE,
    zkl    REAL DEFAULT 0,
    sx     REAL DEFAULT 0,
    xx     REAL DEFAULT 0
);

-- The tier table keeps its fixed widths: an over-long code, name, kind or multiplier is
-- refused by the database instead of being stored cut or whole.
CREATE TABLE czk (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (length(id) <= 6),
    kmc    TEXT CHECK (length(kmc) <= 10),
    yhzl   TEXT CHECK (length(yhzl) <= 12),
    yhl    TEXT CHECK (length(yhl) <= 4),
    ljxf   REAL DEFAULT 0,
    zhje   REAL DEFAULT 0,
    yhzlid INTEGER DEFAULT 0 CHECK (yhzlid BETWEEN 0 AND 255),
    yetx   REAL DEFAULT 0
);

CREATE TABLE jf (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    jf     INTEGER DEFAULT 0,
    mr     INTEGER DEFAULT 0
);

CREATE TABLE jfje (
    jfje   REAL DEFAULT 0
);

CREATE TABLE Njfsz (
    id       INTEGER DEFAULT 0,
    ifspxfjf INTEGER DEFAULT 0,
    cxjfsz   TEXT,
    qyjsrjf  INTEGER DEFAULT 0,
    jsrjf    REAL DEFAULT 0,
    xssfct   INTEGER DEFAULT 0,
    lijf     INTEGER DEFAULT 0,
    sfyxxs   INTEGER DEFAULT 0,
    yxxgxfje INTEGER DEFAULT 0
);

-- Operators and log

CREATE TABLE gly (
    id     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    glymc  TEXT COLLATE NOCASE,
    mm     TEXT
);

-- One "1"/"0" column per right key, in the fixed order of the rights list.
CREATE TABLE qx (
    glyid   TEXT NOT NULL UNIQUE COLLATE NOCASE,
    zjxf    TEXT,
    xgxf    TEXT,
    scxf    TEXT,
    dhsp    TEXT,
    hycx    TEXT,
    zjhy    TEXT,
    xghy    TEXT,
    schy    TEXT,
    hykgs   TEXT,
    hykqxgs TEXT,
    hyzz    TEXT,
    hykzx   TEXT,
    zjtx    TEXT,
    xgtx    TEXT,
    sctx    TEXT,
    txcx    TEXT,
    hyqktj  TEXT,
    hyxfbb  TEXT,
    hycztj  TEXT,
    hymxcx  TEXT,
    tjtb    TEXT,
    hyksz   TEXT,
    spsz    TEXT,
    czysz   TEXT,
    qtsz    TEXT,
    sjbfhf  TEXT,
    jfsz    TEXT,
    dhsptj  TEXT,
    ckrz    TEXT,
    qkrz    TEXT,
    sptjb   TEXT,
    spjhtj  TEXT,
    spxftj  TEXT,
    ecxf    TEXT,
    ygsz    TEXT,
    ygtctj  TEXT
);

CREATE TABLE rz (
    rznr   TEXT,
    sj     TEXT
);

-- Reminders and SMS

CREATE TABLE tx (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    hykh     TEXT COLLATE NOCASE,
    txlx     TEXT,
    txlxmc   TEXT,
    txfs     INTEGER DEFAULT 0,
    txfsmc   TEXT,
    txsj     TEXT,
    txsjmc   TEXT,
    txnr     TEXT,
    lxzt     INTEGER DEFAULT 0,
    ztmc     TEXT,
    lxjg     TEXT,
    lrrq     TEXT,
    richtime INTEGER DEFAULT 0
);

CREATE TABLE srtx (
    zt     TEXT,
    srtx   INTEGER DEFAULT 0
);

CREATE TABLE mrtx (
    mrtx   INTEGER DEFAULT 0
);

CREATE TABLE sms_pz (
    username TEXT,
    userpas  TEXT,
    ywdm     TEXT
);

CREATE TABLE sms_temp (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    ifsend  INTEGER DEFAULT 0,
    hyid    TEXT COLLATE NOCASE,
    hyname  TEXT,
    hyphone TEXT,
    smsnr   TEXT,
    errmsg  TEXT,
    strle   INTEGER DEFAULT 0
);

-- Indexes for the columns that lists and reports filter, join or sort on
-- (sized for some 100k members, 1M consumptions and 3M goods lines).

CREATE INDEX idx_hyxx_hyxm ON hyxx (hyxm);
CREATE INDEX idx_hyxx_jrrq ON hyxx (jrrq);
CREATE INDEX idx_hyxx_klx ON hyxx (klx);
CREATE INDEX idx_hyxx_kmc ON hyxx (kmc);
CREATE INDEX idx_hyjf_hykh ON hyjf (hykh);
CREATE INDEX idx_hyjf_jfrq ON hyjf (jfrq);
CREATE INDEX idx_xfxx_xfrq ON xfxx (xfrq);
-- Serves lookups by card alone too, the latest consumption per member without the table, and
-- a member's history in its shown order (date, then number) without sorting.
CREATE INDEX idx_xfxx_hykh_xfrq ON xfxx (hykh, xfrq, id);
CREATE INDEX idx_xfsp_xfid ON xfsp (xfid);
CREATE INDEX idx_xfsp_hykh ON xfsp (hykh);
CREATE INDEX idx_xfsp_spid ON xfsp (spid);
CREATE INDEX idx_ygtc_xsid ON ygtc (xsid);
CREATE INDEX idx_ygtc_rq ON ygtc (rq);
CREATE INDEX idx_ygtc_yg_rq ON ygtc (yg, rq);
CREATE INDEX idx_tempxf_hykh ON tempxf (hykh);
CREATE INDEX idx_tempygtc_tempxfid ON tempygtc (tempxfid);
CREATE INDEX idx_tempygtc_tempspid ON tempygtc (tempspid);
CREATE INDEX idx_sp_lbid ON sp (lbid);
-- Name searches are case-insensitive LIKE prefixes, which only a NOCASE index serves.
CREATE INDEX idx_sp_spmc ON sp (spmc COLLATE NOCASE);
CREATE INDEX idx_spjh_rq ON spjh (rq);
CREATE INDEX idx_spjh_spid ON spjh (spid);
CREATE INDEX idx_dhspjl_hykh ON dhspjl (hykh);
CREATE INDEX idx_dhspjl_dhrq ON dhspjl (dhrq);
CREATE INDEX idx_tssp_spid ON tssp (spid);
CREATE INDEX idx_tx_hykh ON tx (hykh);
CREATE INDEX idx_tx_txfs ON tx (txfs);
-- The reminder filter's entry-date range.
CREATE INDEX idx_tx_lrrq ON tx (lrrq);
-- The outbox views by state (sent rows are never removed automatically).
CREATE INDEX idx_sms_temp_strle ON sms_temp (strle);
-- The few reminders marked due today, found without reading the others.
CREATE INDEX idx_tx_richtime ON tx (richtime);
-- The start-up expiry pass visits only usable cards whose expiry date has passed.
CREATE INDEX idx_hyczk_expiry ON hyczk (kzt, jzzt, jzrq);
CREATE INDEX idx_hyzkk_expiry ON hyzkk (kzt, jzzt, jzrq);

-- Rows an empty database holds

-- Points and consumption switches: the single row, everything off.
INSERT INTO Njfsz (id, ifspxfjf, cxjfsz, qyjsrjf, jsrjf, xssfct, lijf, sfyxxs, yxxgxfje)
    VALUES (1, 0, '0', 0, 0, 0, 0, 0, 0);

-- Points threshold: discount cards earn points from the first consumption.
INSERT INTO jfje (jfje) VALUES (0);

-- Default points rule: one point per yuan.
INSERT INTO jf (jf, mr) VALUES (1, 1);

-- Level of customers without a card: no discount, no points band.
INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('0000', '非会员', 1, 0, 0);

-- Built-in operator with an empty password, holding every right.
INSERT INTO gly (id, glymc, mm) VALUES ('0001', 'admin', '');

INSERT INTO qx (glyid, zjxf, xgxf, scxf, dhsp, hycx, zjhy, xghy, schy, hykgs, hykqxgs, hyzz,
                hykzx, zjtx, xgtx, sctx, txcx, hyqktj, hyxfbb, hycztj, hymxcx, tjtb, hyksz,
                spsz, czysz, qtsz, sjbfhf, jfsz, dhsptj, ckrz, qkrz, sptjb, spjhtj, spxftj,
                ecxf, ygsz, ygtctj)
    VALUES ('0001', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',
            '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',
            '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',
            '1', '1', '1');
