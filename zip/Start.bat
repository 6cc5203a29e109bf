@echo off
rem The launcher beside this file starts it in a console window of its own and ends
rem when it ends. Put your tool's commands here.

rem The current directory is the launcher's, which is not always this folder.
rem pushd, not cd /d: on a network share (\\server\share) this folder cannot be the
rem current directory, and pushd maps a drive letter to it; popd releases it.
pushd "%~dp0"

echo Hello from %~nx0 in %CD%
echo Replace these lines with your own commands.
pause
popd
