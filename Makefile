# Thin wrapper around dev.sh, which installs what is missing, builds and runs.
.PHONY: run test build deps clean
run:
	./dev.sh run
test:
	./dev.sh test
build:
	./dev.sh build
deps:
	./dev.sh deps
clean:
	rm -rf build
