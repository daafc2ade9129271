@echo off
echo Hello from Hello Tool 1.0
pause
