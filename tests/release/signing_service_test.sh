#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/signing-service picks the service that the release workflow's variables
# turn on: none without any, SignPath with its organization (before Artifact Signing,
# when both are set), Artifact Signing with its endpoint; and fails, naming what is
# missing, for a service turned on without all it needs, and for none where every
# release is to be signed (SIGN_RELEASES). Secrets are not its to see.
# Usage: signing_service_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failed=0

signpath=(SIGNPATH_ORGANIZATION_ID=organization SIGNPATH_PROJECT_SLUG=launcher
          SIGNPATH_SIGNING_POLICY_SLUG=release-signing)
artifact_signing=(ARTIFACT_SIGNING_ENDPOINT=https://eus.codesigning.azure.net/
                  ARTIFACT_SIGNING_ACCOUNT=account ARTIFACT_SIGNING_CERTIFICATE_PROFILE=profile)

# expect WHAT STATUS OUTPUT VARIABLE=VALUE...: the script, in an environment that holds
# only these, ends with STATUS and prints OUTPUT, or says it on its error output.
expect() {
  local what=$1 expected_status=$2 expected=$3 output status
  shift 3
  output=$(env -i PATH="$PATH" "$@" "$source_dir/scripts/release/signing-service" 2>&1)
  status=$?
  if [ "$status" -ne "$expected_status" ] || ! grep -qxF -- "$expected" <<<"$output"; then
    echo "$what: status $status, and: $output"
    failed=1
  fi
}

expect "nothing set" 0 service=none
expect "SignPath" 0 service=signpath "${signpath[@]}"
expect "Artifact Signing" 0 service=artifact-signing "${artifact_signing[@]}"
expect "both" 0 service=signpath "${signpath[@]}" "${artifact_signing[@]}"
expect "SignPath's other variables without its organization" 0 service=none "${signpath[@]:1}"
expect "the secrets alone" 0 service=none SIGNPATH_API_TOKEN=token AZURE_CLIENT_ID=client
expect "SignPath's organization alone" 1 "signing-service: SIGNPATH_ORGANIZATION_ID turns SignPath on, but these are not set: SIGNPATH_PROJECT_SLUG SIGNPATH_SIGNING_POLICY_SLUG" \
  SIGNPATH_ORGANIZATION_ID=organization
expect "Artifact Signing without its account" 1 "signing-service: ARTIFACT_SIGNING_ENDPOINT turns Artifact Signing on, but these are not set: ARTIFACT_SIGNING_ACCOUNT" \
  "${artifact_signing[0]}" "${artifact_signing[2]}"
expect "every release signed, by SignPath" 0 service=signpath SIGN_RELEASES=true "${signpath[@]}"
expect "every release signed, by Artifact Signing" 0 service=artifact-signing SIGN_RELEASES=true "${artifact_signing[@]}"
expect "every release signed, with no service" 1 "signing-service: SIGN_RELEASES is true, but no signing service is turned on: set SIGNPATH_ORGANIZATION_ID or ARTIFACT_SIGNING_ENDPOINT, with the others of its service, among the repository's variables (not the environment release's, which this job cannot see)" \
  SIGN_RELEASES=true
expect "every release signed, the variables seen only as secrets" 1 "signing-service: SIGN_RELEASES is true, but no signing service is turned on: set SIGNPATH_ORGANIZATION_ID or ARTIFACT_SIGNING_ENDPOINT, with the others of its service, among the repository's variables (not the environment release's, which this job cannot see)" \
  SIGN_RELEASES=true SIGNPATH_API_TOKEN=token
expect "SIGN_RELEASES other than true" 0 service=none SIGN_RELEASES=false
exit "$failed"
