// A small static server for the built page (no dependency beyond node). As a program:
//   node web/serve.mjs [FOLDER] [--host ADDRESS] [--port N]
// serves FOLDER (build/web/site) on 127.0.0.1:8080 by default and prints its address;
// --port 0 takes a free port. The tests import serve() and do the same.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", // lets the browser compile while it downloads
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

// Resolves with { server, url } once it listens.
export function serve(folder, { host = "127.0.0.1", port = 8080 } = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const fail = (code, text) => {
      response.writeHead(code, { "Content-Type": "text/plain; charset=utf-8" });
      response.end(text + "\n");
    };
    if (request.method !== "GET" && request.method !== "HEAD") return fail(405, "only GET and HEAD");
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      return fail(400, "a bad address");
    }
    if (name.endsWith("/")) name += "index.html";
    // Only files inside the folder: no "..", no absolute paths, no NUL.
    const file = path.resolve(root, "." + path.posix.normalize("/" + name));
    if (name.includes("\0") || (file !== root && !file.startsWith(root + path.sep))) return fail(403, "outside the page");
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      return fail(404, "no such file");
    }
    if (!stat.isFile()) return fail(404, "no such file");
    response.writeHead(200, {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") return response.end();
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === "IPv6" ? `[${address.address}]` : address.address;
      resolve({ server, url: `http://${shown}:${address.port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let folder = "build/web/site", host = "127.0.0.1", port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--host") host = args[++i];
    else if (args[i] === "--port") port = Number(args[++i]);
    else folder = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("web-serve: --port takes a number from 0 to 65535");
    process.exit(2);
  }
  try {
    await fs.access(path.join(folder, "index.html"));
  } catch {
    console.error(`web-serve: ${folder}/index.html is missing; build the page first (make web).`);
    process.exit(1);
  }
  serve(folder, { host, port }).then(
    ({ url }) => console.log(`Serving ${folder} at ${url} (Ctrl-C stops it)`),
    (error) => {
      console.error(`web-serve: cannot listen on ${host}:${port}: ${error.message}`);
      process.exit(1);
    });
}
