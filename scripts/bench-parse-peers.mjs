// Times LRC parsers from the npm registry on one file, in this one Node process: each run reads
// the file (as UTF-8 text) and parses it, as `lrc_bench`'s "read + parse" reads and parses.
// Usage: node PEERS_DIR/bench-parse-peers.mjs FILE LF_FILE LINES [RUNS]   (a copy beside
// PEERS_DIR's node_modules, so that the packages resolve as they would for their users)
// LF_FILE is FILE with LF line ends: a parser that finds fewer than LINES lyric lines in FILE
// (some split at LF alone and then match no CR LF line) is timed on it instead, and marked so.
// Prints one line per parser: name, best milliseconds, lyric lines found, runs, file used;
// a parser that finds fewer than LINES lines in both files is marked "incomplete".
import fs from 'node:fs';

const [file, lfFile, linesArg, runsArg] = process.argv.slice(2);
const expectedLines = Number(linesArg);
const runs = Number(runsArg || 7);
// A parser far slower than the rest gets fewer runs: the fastest is what counts.
const budgetMs = 15000;
// An export by name, from an ES module or a CommonJS one.
const load = async (name, key) => {
    const module = await import(name);
    if (key === undefined) return module.default?.default ?? module.default ?? module;
    return module[key] ?? module.default?.[key];
};

// Each returns the number of lyric lines it found, so a parser that silently found nothing
// shows.
const peers = {
    clrc: async () => {
        const parse = await load('clrc', 'parse');
        return (text) => parse(text).filter((line) => line.type === 'lyric').length;
    },
    'lyric-parser': async () => {
        const Lyric = await load('lyric-parser');
        return (text) => new Lyric(text).lines.length;
    },
    'lrc-kit': async () => {
        const Lrc = await load('lrc-kit', 'Lrc');
        return (text) => Lrc.parse(text).lyrics.length;
    },
    '@applemusic-like-lyrics/lyric': async () => {
        const parseLrc = await load('@applemusic-like-lyrics/lyric', 'parseLrc');
        return (text) => parseLrc(text).length;
    },
    'lrc-file-parser': async () => {
        const Lyric = await load('lrc-file-parser');
        return (text) => {
            let lines = 0;
            const player = new Lyric({ onSetLyric: (found) => (lines = found.length) });
            player.setLyric(text);
            return lines;
        };
    },
    paroles: async () => {
        const Lyrics = await load('paroles', 'Lyrics');
        return (text) => new Lyrics(text).lines.length;
    },
};

// Best of `runs` runs of reading `path` and parsing it, after one run that also compiles.
const timeRuns = (parse, path) => {
    let best = Infinity;
    let lines = 0;
    let made = 0;
    const started = performance.now();
    for (let run = 0; run <= runs; ++run) {
        const start = performance.now();
        lines = parse(fs.readFileSync(path, 'utf8'));
        const took = performance.now() - start;
        if (run > 0) {
            best = Math.min(best, took);
            ++made;
        }
        if (performance.now() - started > budgetMs && made > 0) break;
    }
    return { best, lines, made };
};

for (const [name, make] of Object.entries(peers)) {
    let parse;
    try {
        parse = await make();
    } catch (error) {
        console.log(`${name} failed: ${error.message.split('\n')[0]}`);
        continue;
    }
    let used = 'crlf';
    let result = timeRuns(parse, file);
    if (result.lines < expectedLines) {
        used = 'lf';
        result = timeRuns(parse, lfFile);
    }
    if (result.lines < expectedLines) used = 'incomplete';
    console.log(`${name} ${result.best.toFixed(3)} ${result.lines} ${result.made} ${used}`);
}
