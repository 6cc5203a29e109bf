// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The release workflow's first step, before anything is built, signed or published:
// whether this run can make a release that every later step will take. It reads the
// run from the variables that GitHub Actions sets, and the project from project() in
// CMakeLists.txt (scripts/lib/project.mjs), and refuses, saying what to change:
//   - a project that does not say where it is hosted (HOMEPAGE_URL), or says another
//     repository than the one the workflow runs in: the npm package's repository is made
//     of it, and npm refuses a version whose repository is not the one that built it;
//   - on a tag, a tag that is not v and the project's version: the release's name comes
//     from the tag and its files from the version.
// Run by hand (workflow_dispatch), the run is a rehearsal on any commit: no tag is
// needed, and nothing will be published. Prints what the run makes, such as
// "release v1.2.3" or "rehearsal of 1.2.3".
// Usage: node scripts/release/check-release.mjs [CHECKOUT]   (this one unless given)
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readProject } from '../lib/project.mjs';

// The refusals of a run, none where it can go on. RUN holds GitHub's variables.
function refusals(project, run) {
  const { version, homepage } = project;
  const repository = `${run.GITHUB_SERVER_URL}/${run.GITHUB_REPOSITORY}`;
  const found = [];
  if (!homepage) {
    found.push(`CMakeLists.txt's project() says nowhere that the project is hosted: set HOMEPAGE_URL "${repository}"`
      + ', which becomes the npm package\'s repository.');
  } else if (homepage !== repository) {
    found.push(`CMakeLists.txt's project() says that the project is hosted at ${homepage}, but this workflow runs in `
      + `${repository}, and npm takes a package only from its own repository: set HOMEPAGE_URL "${repository}".`);
  }
  if (run.GITHUB_EVENT_NAME === 'push') {
    const tag = run.GITHUB_REF_TYPE === 'tag' ? run.GITHUB_REF_NAME : undefined;
    if (tag === undefined) {
      found.push(`A release starts from a tag v${version}, not from ${run.GITHUB_REF}.`);
    } else if (tag !== `v${version}`) {
      found.push(`The tag ${tag} is not v and the project's version, ${version} (project() in CMakeLists.txt): `
        + `set VERSION ${tag.replace(/^v/, '')} there and tag that commit, or tag v${version}.`);
    }
  } else if (run.GITHUB_EVENT_NAME !== 'workflow_dispatch') {
    found.push(`A release starts from a tag, or by hand for a rehearsal, not from ${run.GITHUB_EVENT_NAME}.`);
  }
  return found;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const checkout = process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '../..');
  const unset = ['GITHUB_EVENT_NAME', 'GITHUB_SERVER_URL', 'GITHUB_REPOSITORY'].filter((name) => !process.env[name]);
  if (unset.length > 0) {
    console.error(`check-release: runs in GitHub Actions, which sets ${unset.join(', ')}`);
    process.exit(2);
  }
  let project;
  try {
    project = readProject(checkout);
  } catch (error) {
    console.error(`check-release: ${error.message}`);
    process.exit(1);
  }
  const found = refusals(project, process.env);
  for (const refusal of found) console.error(`check-release: ${refusal}`);
  if (found.length > 0) process.exit(1);
  const rehearsal = process.env.GITHUB_EVENT_NAME === 'workflow_dispatch';
  console.log(rehearsal ? `rehearsal of ${project.version}, which publishes nothing` : `release v${project.version}`);
}
