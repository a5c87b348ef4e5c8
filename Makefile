# The two commands of the README. Each one installs what it needs first.
.PHONY: run test

run:
	./scripts/run.sh

test:
	./scripts/test.sh
